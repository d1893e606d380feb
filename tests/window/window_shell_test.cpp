// The program around the window: Qt's Russian texts.
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

#include "qt_russian.h"

// Loads Qt's Russian catalogue through installQtRussian and then reads the default title of a
// QFileDialog, so that a text Qt itself supplies is seen to come out in Russian.
class ApplicationShellTest : public QObject {
    Q_OBJECT

  private slots:
    void qtSpeaksRussian() {
        const QString file =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
        if (!QFile::exists(file)) {
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        }
        QTranslator translator;  // uninstalls itself when the test ends
        installQtRussian(translator);
        QVERIFY(!translator.isEmpty());

        // Made after the translator is installed, so that its title is looked up in Russian.
        QFileDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Открыть"));
    }
};

QTEST_MAIN(ApplicationShellTest)
#include "window_shell_test.moc"
