/*
 * Translates field, button and file-name requests into control ids and file uses, then passes them
 * to the virtual functions that a toolkit's window overrides.
 */
#include "form/form_view.h"

#include "form/enquiry_form.h"

namespace busdesk::form {

std::string FormView::fieldText(Field field) const {
    return text(editOf(field));
}

void FormView::setFieldText(Field field, const std::string& text) {
    setText(editOf(field), text);
}

void FormView::setAddButtonVisible(bool visible) {
    setShown(ControlId::Button1, visible);
}

std::optional<std::string> FormView::askRecordsFileName(RecordsDialog dialog) {
    return askFileName(useOf(dialog));
}

std::optional<std::string> FormView::askResultsFileName() {
    return askFileName(FileUse::Save);
}

std::optional<std::string> FormView::askFileName(FileUse use) {
    // Both file questions share fileNames_ here; the lambdas capture this, so they reach the
    // derived window's overrides and are valid only while it lives.
    return fileNames_.ask(
        use, documentsFolder(),
        [this](const FileDialogOffer& offer) { return showFileDialog(offer); },
        [this](const std::string& name) { return isFile(name); });
}

}  // namespace busdesk::form
