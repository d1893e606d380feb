#pragma once

#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <filesystem>

#include "support/temp_dir.h"

// Makes `folder` the user's home for the rest of the test program. With no Documents folder in
// it, the home stands for it: the file dialogs first start there. Qt keeps its settings (the file
// dialogs' history) in a folder that it finds from the first home only and writes there until
// the program ends, so they go to one folder of their own, removed when the program ends: not
// into a case's home, which a cancelled dialog must leave empty and which is gone by then.
inline void makeHome(const std::filesystem::path& folder) {
    qputenv("HOME", folder.string().c_str());
    qunsetenv("XDG_CONFIG_HOME");  // so that no user-dirs.dirs of the real user names a folder
    static const busdesk::support::TempDir settings;
    const QString settingsPath = QString::fromStdString(settings.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
}
