#pragma once

class QTranslator;

// Makes Qt speak Russian whatever the system's locale: Russian is the default locale (numbers,
// dates and sizes in the file dialogs), and Qt's own Russian texts (file dialogs, box buttons)
// are loaded into `translator` and installed. Where Debian's translations are missing, Qt's
// own texts stay English and nothing is said.
void installQtRussian(QTranslator& translator);
