#pragma once

#include <optional>
#include <string>

#include "commands/enquiry_window.h"
#include "form/file_names.h"
#include "form/form_table.h"

namespace busdesk::form {

// The commands' view of a window, in the form's own terms: a field is its edit box, the
// "Записать" button is Button1, and a file dialog shows what the form offers and hands back
// the name the form's rule makes of what was typed. A toolkit's window derives from this and
// supplies the controls' texts, what is shown, its file dialog and the boxes.
class FormView : public EnquiryWindow {
  public:
    std::string fieldText(Field field) const final;
    void setFieldText(Field field, const std::string& text) final;
    void setAddButtonVisible(bool visible) final;
    std::optional<std::string> askRecordsFileName(RecordsDialog dialog) final;
    std::optional<std::string> askResultsFileName() final;

  protected:
    // The text of an edit box of the form.
    virtual std::string text(ControlId edit) const = 0;
    virtual void setText(ControlId edit, const std::string& text) = 0;
    virtual void setShown(ControlId control, bool shown) = 0;
    // Shows the toolkit's file dialog for `offer` and returns the name as the user typed or
    // picked it, or nothing when cancelled.
    virtual std::optional<std::string> showFileDialog(const FileDialogOffer& offer) = 0;
    // Whether a file of that very name exists.
    virtual bool isFile(const std::string& name) const = 0;
    // The user's documents folder, as the system knows it, where the dialogs first start.
    virtual std::string documentsFolder() const = 0;

  private:
    std::optional<std::string> askFileName(FileUse use);

    FileNames fileNames_;
};

}  // namespace busdesk::form
