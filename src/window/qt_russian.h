#pragma once

class QTranslator;

// Loads Qt's own Russian texts (file dialogs, box buttons) into `translator` and installs it.
// Where Debian's translations are missing, Qt stays English and nothing is said.
void installQtRussian(QTranslator& translator);
