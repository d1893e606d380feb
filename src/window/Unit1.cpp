#include "Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include "close_glyph.h"
#include "commands/enquiry_commands.h"
#include "desktop_identity.h"
#include "file_dialogs.h"
#include "form/app_title.h"
#include "form/form_table.h"
#include "form_controls.h"
#include "screen_fit.h"

namespace form = busdesk::form;

namespace {

// MS Sans Serif where the system has it; otherwise Carlito, narrow enough for every caption to
// fit its box (without either, Qt falls back to its default sans-serif). Choosing here rather
// than through a font substitution spares Qt working out fallbacks for a family it lacks.
QString formFontFamily() {
    const QString wanted = fromUtf8(form::kFontFamily);
    return QFontDatabase::hasFamily(wanted) ? wanted : QStringLiteral("Carlito");
}

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

template <typename Control>
Control* child(const QWidget* form, const char* name) {
    return form->findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(form::kCaption));
    setWindowIcon(busIcon());
    QFont formFont(formFontFamily());
    formFont.setPixelSize(form::kFontPixels);
    setFont(formFont);
    placeOnScreen(*this);

    buildForm();
    bindKeys();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    title_ =
        fromUtf8(busdesk::form::applicationTitle(toUtf8(QCoreApplication::applicationFilePath())));
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildForm() {
    for (const form::Control& control : form::controls()) {
        makeControl(this, control);
    }
    applyTabOrder(this);

    Label1 = child<QLabel>(this, "Label1");
    Label2 = child<QLabel>(this, "Label2");
    Label3 = child<QLabel>(this, "Label3");
    Label4 = child<QLabel>(this, "Label4");
    Label5 = child<QLabel>(this, "Label5");
    Label6 = child<QLabel>(this, "Label6");
    Label7 = child<QLabel>(this, "Label7");
    Label8 = child<QLabel>(this, "Label8");
    Label9 = child<QLabel>(this, "Label9");
    Label10 = child<QLabel>(this, "Label10");
    Label11 = child<QLabel>(this, "Label11");
    Label12 = child<QLabel>(this, "Label12");
    Label13 = child<QLabel>(this, "Label13");
    Edit1 = child<QLineEdit>(this, "Edit1");
    Edit2 = child<QLineEdit>(this, "Edit2");
    Edit3 = child<QLineEdit>(this, "Edit3");
    Edit4 = child<QLineEdit>(this, "Edit4");
    Edit5 = child<QLineEdit>(this, "Edit5");
    Edit6 = child<QLineEdit>(this, "Edit6");
    Edit7 = child<QLineEdit>(this, "Edit7");
    Button1 = child<QPushButton>(this, "Button1");
    Button2 = child<QPushButton>(this, "Button2");
    Button3 = child<QPushButton>(this, "Button3");
    Button4 = child<QPushButton>(this, "Button4");
    Button5 = child<QPushButton>(this, "Button5");
    BitBtn1 = child<QPushButton>(this, "BitBtn1");
    ListBox1 = child<QListWidget>(this, "ListBox1");
    StatusBar1 = child<QStatusBar>(this, "StatusBar1");

    BitBtn1->setIcon(closeGlyph());
    recordsFilePanel_ = statusPanels(StatusBar1).value(2);
}

void TForm1::bindKeys() {
    // Enter in a field presses the button its half of the window ends in, as on Windows.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { pressIfShown(Button1); });
    }
    for (QLineEdit* field : {Edit6, Edit7}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { pressIfShown(Button4); });
    }
}

void TForm1::pressIfShown(QPushButton* button) {
    if (button->isVisibleTo(this) && button->isEnabled()) {
        button->click();
    }
}

void TForm1::FormCreate() {
    busdesk::runCommand(*this, State, busdesk::startUp);
    showRecordsFileTip();
}
void TForm1::Button1Click() {
    const std::int32_t tripsBefore = State.TripCount;
    // A stored trip empties the fields: the next one is typed from the bus number on. A
    // refused or failed trip leaves the focus where the operator was.
    if (busdesk::runCommand(*this, State, busdesk::addTrip) && State.TripCount > tripsBefore) {
        Edit1->setFocus(Qt::OtherFocusReason);
    }
}
void TForm1::Button2Click() {
    busdesk::runCommand(*this, State, busdesk::createRecordsFile);
    showRecordsFileTip();
}
void TForm1::Button3Click() {
    busdesk::runCommand(*this, State, busdesk::openRecordsFile);
    showRecordsFileTip();
}
void TForm1::Button4Click() {
    busdesk::runCommand(*this, State, busdesk::searchRoutes);
}
void TForm1::Button5Click() {
    busdesk::runCommand(*this, State, busdesk::saveResults);
}

void TForm1::showRecordsFileTip() {
    if (recordsFilePanel_ != nullptr) {
        recordsFilePanel_->setToolTip(State.RecordsFile.isOpen()
                                          ? QFile::decodeName(State.RecordsFileName.c_str())
                                          : fromUtf8(form::kNoRecordsFileTip));
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    // Only the status bar follows the window's edges; every other control keeps its place.
    const int barHeight = form::control("StatusBar1").height;
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    QWidget::resizeEvent(event);
}

QLineEdit* TForm1::edit(busdesk::Field field) const {
    switch (field) {
        case busdesk::Field::Edit1:
            return Edit1;
        case busdesk::Field::Edit2:
            return Edit2;
        case busdesk::Field::Edit3:
            return Edit3;
        case busdesk::Field::Edit4:
            return Edit4;
        case busdesk::Field::Edit5:
            return Edit5;
        case busdesk::Field::Edit6:
            return Edit6;
        case busdesk::Field::Edit7:
            return Edit7;
    }
    return Edit1;
}

std::string TForm1::fieldText(busdesk::Field field) const {
    return toUtf8(edit(field)->text());
}

void TForm1::setFieldText(busdesk::Field field, const std::string& text) {
    edit(field)->setText(fromUtf8(text));
}

void TForm1::clearList() {
    ListBox1->clear();
}

void TForm1::addListLine(const std::string& line) {
    auto* item = new QListWidgetItem(fromUtf8(line), ListBox1);
    item->setSizeHint({0, form::kListRowHeight});
}

std::string TForm1::listLine(int index) const {
    return toUtf8(ListBox1->item(index)->text());
}

void TForm1::setAddButtonVisible(bool visible) {
    Button1->setVisible(visible);
}

QFileDialog& TForm1::openDialog() {
    if (OpenDialog1 == nullptr) {
        OpenDialog1 = makeFileDialog(this, form::openDialog(), QFileDialog::AcceptOpen);
    }
    return *OpenDialog1;
}

QFileDialog& TForm1::saveDialog() {
    if (SaveDialog1 == nullptr) {
        SaveDialog1 = makeFileDialog(this, form::saveDialog(), QFileDialog::AcceptSave);
    }
    return *SaveDialog1;
}

std::optional<std::string> TForm1::askRecordsFileName(busdesk::RecordsDialog dialog) {
    std::unique_ptr<QFileDialog> create;
    QFileDialog* box = nullptr;
    if (dialog == busdesk::RecordsDialog::Create) {
        // A dialog of its own each time, so that no name (above all the open file's) is ever
        // offered for emptying.
        create = makeFileDialog(this, form::openDialog(), QFileDialog::AcceptOpen);
        create->setWindowTitle(fromUtf8(form::kCreateTitle));
        box = create.get();
    } else {
        box = &openDialog();
    }
    return askFileName(*box, recordsFolder_, TypedName::ExistingAsTyped);
}

std::optional<std::string> TForm1::askResultsFileName() {
    return askFileName(saveDialog(), resultsFolder_, TypedName::AddsSuffix);
}

std::optional<std::string> TForm1::askFileName(QFileDialog& dialog, QString& folder,
                                               TypedName typed) {
    // Each dialog starts in the folder of the file last chosen in it, at first the working
    // folder.
    dialog.setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    const std::optional<QString> name = runFileDialog(dialog, typed);
    if (!name) {
        return std::nullopt;
    }
    folder = QFileInfo(*name).absolutePath();
    return QFile::encodeName(*name).toStdString();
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
