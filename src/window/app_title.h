#pragma once

#include <QString>

// The title the message and error boxes carry: the program file's name without its folder, cut
// at its first full stop, with every letter after the first in lower case ("PROGRAM.EXE" gives
// "Program", "busdesk" gives "busdesk").
QString applicationTitle(const QString& programPath);
