#pragma once

#include <QMessageBox>
#include <QRect>

class QWidget;

// `wanted` where it lies wholly inside `available`; otherwise moved, and shrunk only where it
// is larger than `available`, so that all of it is inside.
QRect fitInside(const QRect& wanted, const QRect& available);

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
