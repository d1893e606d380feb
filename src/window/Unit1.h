#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <string>

#include "form/enquiry_form.h"
#include "form/form_table.h"
#include "form/form_view.h"

class QLabel;

// The program's one window on Qt. It makes its controls from the form's table, routes clicks
// and Enter to the form's behaviour, applies what that hands back, and gives the commands
// their view of the window.
class TForm1 : public QWidget, public busdesk::form::FormView {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    const busdesk::EnquiryState& state() const { return behaviour_.state(); }

    // The control of the form, as the kind of widget it was made as (nullptr for another).
    template <typename Widget = QWidget>
    Widget* control(busdesk::form::ControlId id) const {
        return qobject_cast<Widget*>(controls_[busdesk::form::indexOf(id)]);
    }

    // busdesk::EnquiryWindow
    void clearList() override;
    void addListLine(const std::string& line) override;
    std::string listLine(int index) const override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

  protected:
    // busdesk::form::FormView
    std::string text(busdesk::form::ControlId edit) const override;
    void setText(busdesk::form::ControlId edit, const std::string& text) override;
    void setShown(busdesk::form::ControlId control, bool shown) override;
    std::optional<std::string> showFileDialog(const busdesk::form::FileDialogOffer& offer) override;
    bool isFile(const std::string& name) const override;
    std::string documentsFolder() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void makeControls();
    void routeEvents();
    void apply(const busdesk::form::Outcome& outcome);
    bool isShown(busdesk::form::ControlId id) const;
    std::optional<busdesk::form::ControlId> idOf(const QObject* widget) const;

    std::array<QWidget*, busdesk::form::kControlCount> controls_{};  // children of the window
    QLabel* recordsFilePanel_ = nullptr;
    QString title_;  // of the message and error boxes
    busdesk::form::EnquiryForm behaviour_{*this};
};
