// Saves pictures of the main window on a real display (or under Xvfb).
// Usage: busdesk_screenshot FILE.png     the window as it looks after start-up, for the README
//        busdesk_screenshot --guide DIR  the steps of the day's work, for the operator's guide:
//                                        DIR/step-1-start.png, step-2-trip.png, step-3-search.png
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <string>

#include "Unit1.h"
#include "desktop_identity.h"
#include "qt_russian.h"

namespace {

using busdesk::form::ControlId;

// The window with its file dialogs answered by a records file in a scratch folder, and any box
// reported, since none is expected on the guide's road.
class GuideForm : public TForm1 {
  public:
    explicit GuideForm(std::string recordsFile) : recordsFile_(std::move(recordsFile)) {}

    void showMessage(const std::string& text) override { boxes_ += text + "\n"; }
    void showError(const std::string& text) override { boxes_ += text + "\n"; }
    const std::string& boxes() const { return boxes_; }

    void type(ControlId edit, const QString& text) { control<QLineEdit>(edit)->setText(text); }
    void press(ControlId button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

  protected:
    std::optional<std::string> showFileDialog(const busdesk::form::FileDialogOffer&) override {
        return recordsFile_;
    }

  private:
    std::string recordsFile_;
    std::string boxes_;
};

bool save(QWidget& window, const QString& file) {
    QApplication::processEvents();
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

bool show(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return false;
    }
    return true;
}

void typeTrip(GuideForm& form, const QString& number, const QString& type,
              const QString& destination, const QString& departure, const QString& arrival) {
    form.type(ControlId::Edit1, number);
    form.type(ControlId::Edit2, type);
    form.type(ControlId::Edit3, destination);
    form.type(ControlId::Edit4, departure);
    form.type(ControlId::Edit5, arrival);
}

// Create, a trip typed; two more added; a search that finds two of them.
int guideSteps(const QDir& folder) {
    QTemporaryDir scratch;
    GuideForm form(QDir(scratch.path()).filePath(QStringLiteral("рейсы.dat")).toStdString());
    if (!show(form) || !save(form, folder.filePath(QStringLiteral("step-1-start.png")))) {
        return 1;
    }
    form.press(ControlId::Button2);
    typeTrip(form, QStringLiteral("12"), QStringLiteral("городской"), QStringLiteral("Москва"),
             QStringLiteral("7:05"), QStringLiteral("9:40"));
    if (!save(form, folder.filePath(QStringLiteral("step-2-trip.png")))) {
        return 1;
    }
    form.press(ControlId::Button1);
    typeTrip(form, QStringLiteral("105"), QStringLiteral("экспресс"), QStringLiteral("Москва"),
             QStringLiteral("10:15"), QStringLiteral("12:30"));
    form.press(ControlId::Button1);
    typeTrip(form, QStringLiteral("7"), QStringLiteral("междугородный"), QStringLiteral("Москва"),
             QStringLiteral("11:00"), QStringLiteral("13:05"));
    form.press(ControlId::Button1);
    form.type(ControlId::Edit6, QStringLiteral("Москва"));
    form.type(ControlId::Edit7, QStringLiteral("12:30"));
    form.press(ControlId::Button4);
    if (!save(form, folder.filePath(QStringLiteral("step-3-search.png")))) {
        return 1;
    }
    if (!form.boxes().empty()) {
        std::fprintf(stderr, "the road showed boxes:\n%s", form.boxes().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool guide = argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--guide");
    if (argc != 2 && !guide) {
        std::fprintf(stderr, "usage: %s FILE.png | --guide DIR\n", argv[0]);
        return 2;
    }
    setDesktopIdentity();
    QTranslator qtRussian;
    installQtRussian(qtRussian);

    if (guide) {
        return guideSteps(QDir(QString::fromLocal8Bit(argv[2])));
    }
    TForm1 Form1;
    return show(Form1) && save(Form1, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
