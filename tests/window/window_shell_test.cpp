// The program around the window: the title its boxes carry and Qt's Russian texts.
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

#include "app_title.h"
#include "qt_russian.h"

class ApplicationShellTest : public QObject {
    Q_OBJECT

  private slots:
    void title_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        QTest::newRow("ours") << "/usr/bin/busdesk"
                              << "busdesk";
        QTest::newRow("upper case") << "PROGRAM.EXE"
                                    << "Program";
        QTest::newRow("first letter kept") << "bUSDESK"
                                           << "busdesk";
        QTest::newRow("cut at the first full stop") << "/opt/My.Desk.exe"
                                                    << "My";
        QTest::newRow("full stop in the folder") << "/opt/desk.d/Enquiry"
                                                 << "Enquiry";
        QTest::newRow("Cyrillic") << "СПРАВКА.EXE"
                                  << "Справка";
        QTest::newRow("nothing before the full stop") << ".busdesk"
                                                      << "";
    }

    void title() {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(program), title);
    }

    void qtSpeaksRussian() {
        const QString file =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
        if (!QFile::exists(file)) {
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        }
        QTranslator translator;  // uninstalls itself when the test ends
        installQtRussian(translator);
        QVERIFY(!translator.isEmpty());

        QFileDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Открыть"));
    }
};

QTEST_MAIN(ApplicationShellTest)
#include "window_shell_test.moc"
