#pragma once

#include <optional>
#include <string>

namespace busdesk {

// The window's fields, named as on the form: the five trip fields of the upper half, then the
// destination and time of the search.
enum class Field { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7 };

enum class RecordsDialog {
    Create,  // titled "Создать новый файл"
    Open,    // the toolkit's own title
};

// All the commands know of the window. Texts are UTF-8; file names are as the system takes them.
class EnquiryWindow {
  public:
    virtual ~EnquiryWindow() = default;

    virtual std::string fieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const std::string& text) = 0;

    // The result list.
    virtual void clearList() = 0;
    virtual void addListLine(const std::string& line) = 0;
    virtual std::string listLine(int index) const = 0;  // 0-based, index < the lines added

    // The "Записать" button.
    virtual void setAddButtonVisible(bool visible) = 0;

    // A file name the user confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> askRecordsFileName(RecordsDialog dialog) = 0;
    virtual std::optional<std::string> askResultsFileName() = 0;

    // The message box, for refusals; the error box, for failures, with the box's whole text
    // (errorBoxText has added the full stop already).
    virtual void showMessage(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;
};

}  // namespace busdesk
