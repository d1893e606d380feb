/*
 * Draws the cross as filled vector shapes in a unit square, which painting scales to the target
 * rectangle. Qt asks the icon engine either to paint directly or for a pixmap, and the pixmap
 * route runs the same paint code on a transparent canvas. The engine has no state, so a clone is
 * simply a new one.
 */
#include "close_glyph.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// A stroke tapering from `width0` to `width1` between two points, in a unit square.
QPainterPath taperedStroke(QPointF from, QPointF to, qreal width0, qreal width1) {
    const QPointF along = to - from;
    const qreal length = std::hypot(along.x(), along.y());
    // The unit normal to the stroke; half a width to either side of each end gives the four
    // corners. The two points must differ, or the length divided by is zero.
    const QPointF across(-along.y() / length, along.x() / length);
    QPainterPath path;
    path.moveTo(from + across * (width0 / 2));
    path.lineTo(to + across * (width1 / 2));
    path.lineTo(to - across * (width1 / 2));
    path.lineTo(from - across * (width0 / 2));
    path.closeSubpath();
    return path;
}

class CloseGlyphEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps 0 to 1 onto the rectangle: in one 20 pixels wide, x = 0.25 lands 5 pixels from its
        // left edge.
        painter->scale(rect.width(), rect.height());
        painter->setPen(Qt::NoPen);
        const QColor ink =
            mode == QIcon::Disabled ? QColor(0x80, 0x80, 0x80) : QColor(0x1a, 0x1a, 0x1a);
        painter->setBrush(QColor(0, 0, 0, 40));  // the shadow under the cross
        painter->drawEllipse(QRectF(0.3, 0.82, 0.45, 0.08));
        painter->setBrush(ink);
        painter->drawPath(taperedStroke({0.25, 0.15}, {0.8, 0.8}, 0.05, 0.16));
        painter->drawPath(taperedStroke({0.72, 0.15}, {0.1, 0.85}, 0.14, 0.06));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap drawn(size);
        // A new QPixmap starts with undefined pixels, which would show around the cross.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new CloseGlyphEngine; }
    QString key() const override { return QStringLiteral("busdesk.closeGlyph"); }
};

}  // namespace

QIcon closeGlyph() {
    // QIcon takes ownership of the engine.
    return QIcon(new CloseGlyphEngine);
}
