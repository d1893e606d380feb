#pragma once

#include <QMessageBox>

class QWidget;

// Places the top-level `window` at the form's place, or as near it as keeps the whole window,
// frame included, inside the available area of the screen it would be on.
void placeOnScreen(QWidget& window);

// A message box that appears centred on the screen its parent window is on, not over the
// window.
class ScreenCentredBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override;
};
