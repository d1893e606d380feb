#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

// Answers the modal dialogs and boxes the window opens, in the order they come, from inside
// their own event loops, as a user would. A modal window nobody expected is closed and written
// down, so a test that goes wrong fails instead of waiting forever.
class ModalAnswers {
  public:
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswers() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerActiveModal(); });
        timer_.start();
    }

    void expect(Answer answer) { answers_.push_back(std::move(answer)); }

    // Expected modal windows that never came.
    std::size_t unanswered() const { return answers_.size(); }
    // Titles of the modal windows that came without being expected.
    QStringList unexpected;

  private:
    void answerActiveModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (answers_.empty()) {
            unexpected << modal->windowTitle();
            modal->close();
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    QTimer timer_;
    std::deque<Answer> answers_;
};

// What a file dialog showed before it was answered.
struct FileDialogSeen {
    QString title;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmsOverwrite = true;
    QString folder;       // where it started
    QString offeredName;  // what its name box held
};

// Types `name` into the file dialog's name box and confirms it, as the user would.
inline ModalAnswers::Answer typeFileName(const QString& name, FileDialogSeen* seen = nullptr) {
    return [name, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog != nullptr, "a file dialog was expected");
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox != nullptr);
        if (seen != nullptr) {
            *seen = {dialog->windowTitle(),
                     dialog->acceptMode(),
                     dialog->fileMode(),
                     dialog->nameFilters(),
                     dialog->defaultSuffix(),
                     !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                     dialog->directory().absolutePath(),
                     nameBox->text()};
        }
        nameBox->setText(name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons != nullptr);
        QPushButton* confirm = buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen
                                                   ? QDialogButtonBox::Open
                                                   : QDialogButtonBox::Save);
        QVERIFY(confirm != nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
    };
}

inline ModalAnswers::Answer cancelDialog() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->reject();
    };
}

// What a message or error box showed before its OK was pressed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
};

inline ModalAnswers::Answer pressOk(BoxSeen* seen = nullptr) {
    return [seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "a message box was expected");
        if (seen != nullptr) {
            *seen = {box->windowTitle(), box->text(), box->icon(), box->textFormat(),
                     box->standardButtons()};
        }
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

// Types `text` into `widget` key by key; QTest::keyClicks only types Latin-1.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
    }
}
