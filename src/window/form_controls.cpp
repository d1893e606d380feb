#include "form_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace form = busdesk::form;

namespace {

const QColor kMaroon(form::kMaroon.red, form::kMaroon.green, form::kMaroon.blue);

// A control in the form's own face takes it from the form: a font set on it alone would be
// resolved and propagated once more for nothing.
void applyFont(QWidget* widget, const form::Font& style) {
    if (style.pixels != form::kFontPixels || style.bold || style.italic) {
        QFont font = widget->font();
        font.setPixelSize(style.pixels);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        widget->setFont(font);
    }
    if (style.maroon) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, kMaroon);
        widget->setPalette(palette);
    }
}

QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // a caption with "<b>" shows as typed
    return label;
}

QPushButton* pushButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    // Drawn as the button that Enter presses while it has the focus; the window's event filter
    // does the pressing, by the form's rule.
    button->setAutoDefault(true);
    return button;
}

QStatusBar* statusBar(QWidget* parent) {
    auto* bar = new QStatusBar(parent);
    for (const form::StatusPanel& panel : form::statusPanels()) {
        QLabel* text = plainLabel(bar);
        text->setText(fromUtf8(panel.text));
        text->setFixedWidth(panel.width);
        bar->addWidget(text);
    }
    return bar;
}

QListWidget* listBox(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

QWidget* makeOfKind(QWidget* form, const form::Control& control) {
    switch (control.kind) {
        case form::Kind::Label:
            return plainLabel(form);
        case form::Kind::Edit: {
            auto* edit = new QLineEdit(form);
            edit->setMaxLength(form::kEditLimit);
            return edit;
        }
        case form::Kind::Button:
        case form::Kind::CloseButton:
            return pushButton(form);
        case form::Kind::ListBox:
            return listBox(form);
        case form::Kind::StatusBar:
            return statusBar(form);
    }
    return new QWidget(form);
}

// Set once the control has its font, so that its text is laid out once, in that font. An edit
// box is left empty: start-up empties its designer text before the first paint, and laying that
// text out first would be work nobody sees.
void setCaption(QWidget* made, const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(made)) {
        label->setText(caption);
    } else if (auto* button = qobject_cast<QPushButton*>(made)) {
        button->setText(caption);
    }
}

}  // namespace

QWidget* makeControl(QWidget* form, const form::Control& control) {
    QWidget* made = makeOfKind(form, control);
    made->setObjectName(fromUtf8(control.name));
    if (!control.accessibleName.empty()) {
        made->setAccessibleName(fromUtf8(control.accessibleName));
    }
    made->setGeometry(control.left, control.top, control.width, control.height);
    applyFont(made, control.font);
    setCaption(made, fromUtf8(control.caption));
    return made;
}

QList<QLabel*> statusPanels(QStatusBar* bar) {
    return bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}
