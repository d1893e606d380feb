#include "Unit1.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include <iterator>

#include "commands/enquiry_commands.h"
#include "commands/error_box.h"
#include "form/app_title.h"

namespace {

constexpr int kClientWidth = 668;
constexpr int kClientHeight = 510;
constexpr int kStatusBarHeight = 19;
constexpr int kListRowHeight = 13;
const QColor kMaroon(0x80, 0x00, 0x00);

struct FontStyle {
    int pixelSize = 11;
    bool bold = false;
    bool italic = false;
    bool maroon = false;
};

constexpr FontStyle kDefault{};
constexpr FontStyle kText13{13};
constexpr FontStyle kHeading{16, true, false, true};

void applyFontStyle(QWidget* widget, const FontStyle& style) {
    QFont font = widget->font();
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    widget->setFont(font);
    if (style.maroon) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, kMaroon);
        widget->setPalette(palette);
    }
}

template <typename Control>
Control* place(QWidget* form, const char* name, const QRect& geometry) {
    auto* control = new Control(form);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

QLabel* label(QWidget* form, const char* name, const QRect& geometry, const QString& text,
              const FontStyle& style = kDefault) {
    auto* control = place<QLabel>(form, name, geometry);
    control->setTextFormat(Qt::PlainText);
    control->setText(text);
    applyFontStyle(control, style);
    return control;
}

QLineEdit* editBox(QWidget* form, const char* name, const QRect& geometry,
                   const QString& accessibleName) {
    auto* control = place<QLineEdit>(form, name, geometry);
    control->setText(QLatin1String(name));  // the designer's text, emptied at start-up
    control->setAccessibleName(accessibleName);
    return control;
}

QPushButton* button(QWidget* form, const char* name, const QRect& geometry, const QString& text) {
    auto* control = place<QPushButton>(form, name, geometry);
    control->setText(text);
    return control;
}

QLabel* statusPanel(QStatusBar* bar, int width, const QString& text) {
    auto* panel = new QLabel(text, bar);
    panel->setTextFormat(Qt::PlainText);
    panel->setFixedWidth(width);
    bar->addWidget(panel);
    return panel;
}

// MS Sans Serif where the system has it; otherwise Carlito, narrow enough for every caption to
// fit its box (without either, Qt falls back to its default sans-serif). Choosing here rather
// than through a font substitution spares Qt working out fallbacks for a family it lacks,
// which cost the window a tenth of its start-up.
QString formFontFamily() {
    const QString wanted = QStringLiteral("MS Sans Serif");
    return QFontDatabase::hasFamily(wanted) ? wanted : QStringLiteral("Carlito");
}

// The style's own close glyph, from the image it ships with. Asking the style for the icon
// searches the desktop's icon theme first, and a plain image file name has Qt load every image
// plugin to guess the format: either would cost the window much of its start-up.
QIcon closeIcon(const QStyle* style) {
    QImageReader reader(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-16.png"),
        "png");
    reader.setAutoDetectImageFormat(false);
    const QImage glyph = reader.read();
    if (glyph.isNull()) {
        return style->standardIcon(QStyle::SP_DialogCloseButton);
    }
    return QIcon(QPixmap::fromImage(glyph));
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    QFont formFont(formFontFamily());
    formFont.setPixelSize(11);
    setFont(formFont);
    move(191, 168);
    resize(kClientWidth, kClientHeight);

    const FontStyle bold11{11, true};
    const FontStyle boldItalic13{13, true, true};

    Label2 = label(this, "Label2", {0, 8, 666, 13}, QString(95, QLatin1Char('_')), bold11);
    Label1 = label(this, "Label1", {8, 24, 646, 20},
                   "Создание файла записей, содержащих информацию о движении автобусов", kHeading);
    Label3 = label(this, "Label3", {8, 48, 206, 16}, "Номер автобуса - - - - - - - - - - - - - -",
                   kText13);
    Edit1 = editBox(this, "Edit1", {216, 48, 121, 21}, "Номер автобуса");
    Label4 = label(this, "Label4", {8, 72, 205, 16},
                   "Тип автобуса - - - - - - - - - - - - - - - - ", kText13);
    Edit2 = editBox(this, "Edit2", {216, 72, 121, 21}, "Тип автобуса");
    Label5 = label(this, "Label5", {8, 96, 206, 16}, "Пункт пазначения - - - - - - - - - - - -",
                   kText13);
    Edit3 = editBox(this, "Edit3", {216, 96, 121, 21}, "Пункт назначения");
    Label6 = label(this, "Label6", {8, 120, 206, 16}, "Время отправления (чч:мм) - - - -", kText13);
    Edit4 = editBox(this, "Edit4", {216, 120, 121, 21}, "Время отправления");
    Label7 =
        label(this, "Label7", {8, 144, 204, 16}, "Время прибытия (чч:мм) - - - - - - -", kText13);
    Edit5 = editBox(this, "Edit5", {216, 144, 121, 21}, "Время прибытия");
    Button2 = button(this, "Button2", {8, 176, 113, 25}, "Создать");
    Button1 = button(this, "Button1", {256, 176, 129, 25}, "Записать");
    Button3 = button(this, "Button3", {528, 176, 113, 25}, "Открыть");
    Label8 = label(this, "Label8", {0, 200, 666, 13}, QString(111, QLatin1Char('_')));
    Label11 = label(this, "Label11", {8, 224, 269, 20}, "Поиск справочной информации", kHeading);
    Label9 = label(this, "Label9", {8, 256, 368, 16},
                   "Введите требуемый Вам пункт назначения - - - - - - - - - - - -", kText13);
    Edit6 = editBox(this, "Edit6", {384, 256, 121, 21}, "Пункт назначения для поиска");
    Edit7 = editBox(this, "Edit7", {384, 280, 121, 21}, "Время прибытия для поиска");
    Label10 = label(this, "Label10", {8, 288, 371, 16},
                    "Введите устраивающее Вас время прибытия (чч:мм) - - - - ", kText13);
    Label13 = label(this, "Label13", {512, 288, 148, 16}, "В 24-часовом формате", kText13);
    Button4 = button(this, "Button4", {8, 320, 169, 25}, "Обработать данные");
    Button5 = button(this, "Button5", {392, 320, 121, 25}, "Сохранить");
    Label12 =
        label(this, "Label12", {8, 352, 255, 16}, "Возможные варианты маршрутов", boldItalic13);
    ListBox1 = place<QListWidget>(this, "ListBox1", {8, 368, 617, 81});
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    BitBtn1 = button(this, "BitBtn1", {520, 464, 105, 25}, "&Close");
    BitBtn1->setIcon(closeIcon(style()));

    StatusBar1 = place<QStatusBar>(
        this, "StatusBar1", {0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight});
    statusPanel(StatusBar1, 200, "Разработал Тилмарус");
    statusPanel(StatusBar1, 320, "Вас приветствует справочная служба автобусного парка");
    statusPanel(StatusBar1, 100, QString());

    QWidget* const tabOrder[] = {Edit1,   Edit2, Edit3, Edit4,   Edit5,   Button1, Button2,
                                 Button3, Edit6, Edit7, Button4, Button5, BitBtn1, ListBox1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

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

void TForm1::FormCreate() {
    busdesk::runCommand(*this, State, busdesk::startUp);
}
void TForm1::Button1Click() {
    busdesk::runCommand(*this, State, busdesk::addTrip);
}
void TForm1::Button2Click() {
    busdesk::runCommand(*this, State, busdesk::createRecordsFile);
}
void TForm1::Button3Click() {
    busdesk::runCommand(*this, State, busdesk::openRecordsFile);
}
void TForm1::Button4Click() {
    busdesk::runCommand(*this, State, busdesk::searchRoutes);
}
void TForm1::Button5Click() {
    busdesk::runCommand(*this, State, busdesk::saveResults);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    // Only the status bar follows the window's edges; every other control keeps its place.
    StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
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
    item->setSizeHint({0, kListRowHeight});
}

std::string TForm1::listLine(int index) const {
    return toUtf8(ListBox1->item(index)->text());
}

void TForm1::setAddButtonVisible(bool visible) {
    Button1->setVisible(visible);
}

QFileDialog& TForm1::openDialog() {
    if (OpenDialog1 == nullptr) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setFileMode(QFileDialog::AnyFile);  // the name need not exist
        OpenDialog1->setOption(QFileDialog::DontConfirmOverwrite);
        // Qt's own dialog, so that it speaks the window's Russian and takes any name.
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1->setNameFilters({"Файл данных (*.dat)", "Все файлы (*.*)"});
        OpenDialog1->setDefaultSuffix(QStringLiteral("dat"));
        openDialogDefaultTitle_ = OpenDialog1->windowTitle();
    }
    return *OpenDialog1;
}

QFileDialog& TForm1::saveDialog() {
    if (SaveDialog1 == nullptr) {
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
        SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
        SaveDialog1->setNameFilters({"Файл данных (*.txt)"});
        SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    }
    return *SaveDialog1;
}

std::optional<std::string> TForm1::askFileName(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList names = dialog.selectedFiles();
    if (names.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(names.first()).toStdString();
}

std::optional<std::string> TForm1::askRecordsFileName(busdesk::RecordsDialog dialog) {
    QFileDialog& box = openDialog();
    box.setWindowTitle(dialog == busdesk::RecordsDialog::Create
                           ? QStringLiteral("Создать новый файл")
                           : openDialogDefaultTitle_);
    return askFileName(box);
}

std::optional<std::string> TForm1::askResultsFileName() {
    return askFileName(saveDialog());
}

void TForm1::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, title_, fromUtf8(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::showError(const std::string& failure) {
    QMessageBox box(QMessageBox::Critical, title_, fromUtf8(busdesk::errorBoxText(failure)),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
