#include "Unit1.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include "close_glyph.h"
#include "desktop_identity.h"
#include "file_dialogs.h"
#include "form/app_title.h"
#include "form_controls.h"
#include "form_font.h"
#include "screen_fit.h"

namespace form = busdesk::form;
using form::ControlId;

namespace {

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

bool isEnter(const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(form::kCaption));
    setWindowIcon(busIcon());
    setFont(formFont());
    placeOnScreen(*this);
    title_ = fromUtf8(form::applicationTitle(toUtf8(QCoreApplication::applicationFilePath())));

    makeControls();
    routeEvents();
    apply(behaviour_.FormCreate());
}

TForm1::~TForm1() = default;

void TForm1::makeControls() {
    for (const form::Control& entry : form::controls()) {
        controls_[form::indexOf(entry.id)] = makeControl(this, entry);
    }
    QWidget* previous = nullptr;
    for (const ControlId stop : form::tabOrder()) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control(stop));
        }
        previous = control(stop);
    }
    control<QPushButton>(ControlId::BitBtn1)->setIcon(closeGlyph());
    recordsFilePanel_ =
        statusPanels(control<QStatusBar>(ControlId::StatusBar1)).value(form::kRecordsFilePanel);
}

// Every button's click goes to the form's behaviour; Enter in any focusable control too.
void TForm1::routeEvents() {
    for (const form::Control& entry : form::controls()) {
        if (auto* button = control<QPushButton>(entry.id)) {
            connect(button, &QPushButton::clicked, this,
                    [this, id = entry.id] { apply(behaviour_.click(id)); });
        }
        if (entry.tabOrder != form::kNoTabStop) {
            control(entry.id)->installEventFilter(this);
        }
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event))) {
        for (const form::Control& entry : form::controls()) {
            if (control(entry.id) != watched) {
                continue;
            }
            const auto target =
                form::enterTarget(entry.id, [this](ControlId id) { return isShown(id); });
            if (!target) {
                return false;  // the control's own Enter, if it has one
            }
            control<QPushButton>(*target)->click();  // without taking the focus
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::isShown(ControlId id) const {
    const QWidget* widget = control(id);
    return widget->isVisibleTo(this) && widget->isEnabled();
}

void TForm1::apply(const form::Outcome& outcome) {
    if (outcome.focus) {
        control(*outcome.focus)->setFocus(Qt::OtherFocusReason);
    }
    if (recordsFilePanel_ != nullptr) {
        recordsFilePanel_->setToolTip(QFile::decodeName(outcome.recordsFileTip.c_str()));
    }
    if (outcome.closesWindow) {
        close();
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    // Only the status bar follows the window's edges; every other control keeps its place.
    const int barHeight = form::control(ControlId::StatusBar1).height;
    control(ControlId::StatusBar1)->setGeometry(0, height() - barHeight, width(), barHeight);
    QWidget::resizeEvent(event);
}

std::string TForm1::text(ControlId edit) const {
    return toUtf8(control<QLineEdit>(edit)->text());
}

void TForm1::setText(ControlId edit, const std::string& text) {
    control<QLineEdit>(edit)->setText(fromUtf8(text));
}

void TForm1::clearList() {
    control<QListWidget>(ControlId::ListBox1)->clear();
}

void TForm1::addListLine(const std::string& line) {
    auto* item = new QListWidgetItem(fromUtf8(line), control<QListWidget>(ControlId::ListBox1));
    item->setSizeHint({0, form::kListRowHeight});
}

std::string TForm1::listLine(int index) const {
    return toUtf8(control<QListWidget>(ControlId::ListBox1)->item(index)->text());
}

void TForm1::setShown(ControlId id, bool shown) {
    control(id)->setVisible(shown);
}

std::optional<std::string> TForm1::showFileDialog(const form::FileDialogOffer& offer) {
    QString& folder = offer.saves ? resultsFolder_ : recordsFolder_;
    const std::optional<QString> typed = runFileDialog(this, offer, folder);
    if (!typed) {
        return std::nullopt;
    }
    folder = QFileInfo(*typed).absolutePath();
    return QFile::encodeName(*typed).toStdString();
}

bool TForm1::isFile(const std::string& name) const {
    return QFileInfo(QFile::decodeName(name.c_str())).isFile();
}

void TForm1::showMessage(const std::string& text) {
    ScreenCentredBox box(QMessageBox::NoIcon, title_, fromUtf8(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::showError(const std::string& text) {
    ScreenCentredBox box(QMessageBox::Critical, title_, fromUtf8(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
