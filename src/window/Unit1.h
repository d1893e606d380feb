#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "commands/enquiry_state.h"
#include "commands/enquiry_window.h"
#include "file_dialogs.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

// The program's one window. It lays out the controls, binds each button to its command and
// gives the commands their view of the window; what the commands decide is theirs alone.
class TForm1 : public QWidget, public busdesk::EnquiryWindow {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    const busdesk::EnquiryState& state() const { return State; }

    // busdesk::EnquiryWindow
    std::string fieldText(busdesk::Field field) const override;
    void setFieldText(busdesk::Field field, const std::string& text) override;
    void clearList() override;
    void addListLine(const std::string& line) override;
    std::string listLine(int index) const override;
    void setAddButtonVisible(bool visible) override;
    std::optional<std::string> askRecordsFileName(busdesk::RecordsDialog dialog) override;
    std::optional<std::string> askResultsFileName() override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

    // The controls, named as on the form. The window owns them.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* BitBtn1;
    QListWidget* ListBox1;
    QStatusBar* StatusBar1;

  public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildForm();
    void bindKeys();
    QLineEdit* edit(busdesk::Field field) const;
    void pressIfShown(QPushButton* button);
    void showRecordsFileTip();
    QFileDialog& openDialog();
    QFileDialog& saveDialog();
    std::optional<std::string> askFileName(QFileDialog& dialog, QString& folder, TypedName typed);

    busdesk::EnquiryState State;
    QString title_;                       // of the message and error boxes
    QLabel* recordsFilePanel_ = nullptr;  // the status bar's third panel

    // Made the first time they are needed, so the window opens without waiting for them.
    // Create has a dialog of its own each time, so that its name box is always empty.
    std::unique_ptr<QFileDialog> OpenDialog1;
    std::unique_ptr<QFileDialog> SaveDialog1;
    QString recordsFolder_;  // where the records dialogs start
    QString resultsFolder_;  // where the results dialog starts
};
