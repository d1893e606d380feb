#include "file_dialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "commands/messages.h"
#include "form_controls.h"

namespace {

constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// Qt formats the file list's sizes and dates in the system's locale and names folders in
// English; the operator reads them in Russian (the program's default locale) whatever the
// system's is.
class RussianFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
            case kSizeColumn:
                if (files->isDir(source)) {
                    return QString();
                }
                return locale.formattedDataSize(files->size(source), 1,
                                                QLocale::DataSizeTraditionalFormat);
            case kTypeColumn:
                if (files->isDir(source)) {
                    return fromUtf8(files->fileInfo(source).isRoot()
                                        ? busdesk::message::kDriveType
                                        : busdesk::message::kFolderType);
                }
                break;
            case kDateColumn:
                return locale.toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString filterText(const busdesk::form::FileFilter& filter) {
    return QStringLiteral("%1 (%2)").arg(fromUtf8(filter.name), fromUtf8(filter.pattern));
}

// On Windows "*.*" matches every name, dotted or not; Qt's file list would hide names without
// a dot, so a filter that shows "*.*" lists with "*".
void listEveryFileUnderStarDotStar(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (files != nullptr && files->nameFilters() == QStringList{QStringLiteral("*.*")}) {
        files->setNameFilters({QStringLiteral("*")});
    }
}

// A completion list still open when the dialog was accepted with Enter would stay on the
// screen, a window of its own, and take the keys meant for the main window.
void closeCompletionLists(QFileDialog& dialog) {
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (QAbstractItemView* list = completer->popup(); list->isVisible()) {
            list->hide();
        }
    }
}

// The name in the name box and its folder shown, but not selected in the list, as typing it
// would: Qt's answer prefers a file selected there to whatever name the user then types.
void offerName(QFileDialog& dialog, const QString& name) {
    const QFileInfo offered(name);
    dialog.setDirectory(offered.absolutePath());
    if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QSignalBlocker quiet(nameBox);
        nameBox->setText(offered.fileName());
    }
}

}  // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const busdesk::form::FileDialog& table,
                                            QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(fromUtf8(table.name));
    // Qt's own dialog, so that it speaks the window's Russian and takes any name.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);  // the name need not exist
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setProxyModel(new RussianFileColumns(dialog.get()));
    QStringList filters;
    for (const busdesk::form::FileFilter& filter : table.filters) {
        filters << filterText(filter);
    }
    dialog->setNameFilters(filters);
    // No default suffix: the form decides what a name typed without one stands for.
    QFileDialog* raw = dialog.get();
    QObject::connect(raw, &QFileDialog::filterSelected, raw,
                     [raw] { listEveryFileUnderStarDotStar(*raw); });
    listEveryFileUnderStarDotStar(*raw);
    return dialog;
}

std::optional<QString> runFileDialog(QWidget* parent, const busdesk::form::FileDialogOffer& offer) {
    const auto dialog = makeFileDialog(
        parent, offer.dialog, offer.saves ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!offer.title.empty()) {
        dialog->setWindowTitle(fromUtf8(offer.title));
    }
    dialog->setDirectory(QFile::decodeName(offer.folder.c_str()));
    if (!offer.name.empty()) {
        offerName(*dialog, QFile::decodeName(offer.name.c_str()));
    }
    listEveryFileUnderStarDotStar(*dialog);
    const int outcome = dialog->exec();
    closeCompletionLists(*dialog);
    if (outcome != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList names = dialog->selectedFiles();
    if (names.isEmpty() || names.first().isEmpty()) {
        return std::nullopt;
    }
    return names.first();
}
