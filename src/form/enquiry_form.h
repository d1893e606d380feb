#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/enquiry_state.h"
#include "commands/enquiry_window.h"
#include "form/form_table.h"

namespace busdesk::form {

// What a handler hands back to the window, for the window to apply.
struct Outcome {
    bool ranToEnd = true;  // false when the command ended in a failure, shown in the error box
    // Where the focus goes next; nothing leaves it where it is.
    std::optional<ControlId> focus;
    bool closesWindow = false;
    // The records-file panel's tooltip, as it stands after the handler.
    std::string recordsFileTip;
};

// The operator's window without a toolkit: the handlers of the form's events, the command each
// button is bound to, what Enter presses and where the focus goes after a command. Each window
// makes its controls from the form's table, routes its events here and applies the outcome;
// the commands reach the window through `window`, which must outlive this.
class EnquiryForm {
  public:
    explicit EnquiryForm(EnquiryWindow& window, FileCalls& calls = FileCalls::system());
    ~EnquiryForm();
    EnquiryForm(const EnquiryForm&) = delete;
    EnquiryForm& operator=(const EnquiryForm&) = delete;

    // The form's handlers, one for each event the program binds. FormCreate's outcome gives
    // the starting focus.
    Outcome FormCreate();
    Outcome Button1Click();  // "Записать"
    Outcome Button2Click();  // "Создать"
    Outcome Button3Click();  // "Открыть"
    Outcome Button4Click();  // "Обработать данные"
    Outcome Button5Click();  // "Сохранить"

    // A click on `control`: the handler it is bound to, or nothing for a control bound to none.
    // The close button closes the window.
    Outcome click(ControlId control);

    const EnquiryState& state() const { return *state_; }
    // For a test that sets up the trip table as a long day at the desk would leave it.
    EnquiryState& state() { return *state_; }

  private:
    template <typename Command>
    Outcome run(Command command);
    Outcome unchanged() const;  // of a click that runs nothing

    EnquiryWindow& window_;
    // On the heap, with its whole trip table, so that a window fits any stack.
    std::unique_ptr<EnquiryState> state_;
};

// The keys held down with a key press. The main Enter and the keypad's Enter are one key here.
struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The button that Enter presses while `focused` has the focus, or nothing: a push button
// presses itself, the five trip fields press "Записать" and the two search fields "Обработать
// данные". Only a plain Enter presses: held with Ctrl, Alt or Shift it does nothing. A button
// that is not shown is not pressed; `isShown` tells whether it is.
template <typename IsShown>
std::optional<ControlId> enterTarget(ControlId focused, Modifiers held, IsShown&& isShown) {
    if (held.ctrl || held.alt || held.shift) {
        return std::nullopt;
    }
    const std::optional<ControlId> target = control(focused).enterPresses;
    if (!target || !isShown(*target)) {
        return std::nullopt;
    }
    return target;
}

// Where the focus is when the window first shows: the bus number, where a trip is typed from.
inline constexpr ControlId kStartingFocus = ControlId::Edit1;

// Where the focus goes back to when the window is active again, after a box, a dialog or
// another window: to the control that had it (`had`), while that is shown and takes the
// focus; else to the starting focus.
template <typename IsShown>
ControlId focusOnReturn(std::optional<ControlId> had, IsShown&& isShown) {
    if (had && control(*had).tabOrder != kNoTabStop && isShown(*had)) {
        return *had;
    }
    return kStartingFocus;
}

// The edit box of a field the commands read and write.
constexpr ControlId editOf(Field field) {
    constexpr ControlId kEdits[] = {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3,
                                    ControlId::Edit4, ControlId::Edit5, ControlId::Edit6,
                                    ControlId::Edit7};
    return kEdits[static_cast<std::size_t>(field)];
}

// The tooltip of the records-file panel: the current records file's name, or that none is open.
std::string recordsFileTip(const EnquiryState& state);

}  // namespace busdesk::form
