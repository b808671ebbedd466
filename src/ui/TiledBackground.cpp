#include "ui/TiledBackground.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>

namespace pager {

TiledBackground::TiledBackground(QWidget* parent) : QWidget(parent), m_tile(defaultTile())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TiledBackground::setTile(const QPixmap& tile)
{
    m_tile = tile;
    update();
}

QPixmap TiledBackground::defaultTile()
{
    constexpr int kSize = 16;
    QPixmap tile(kSize, kSize);
    tile.fill(QColor(176, 190, 206));
    QPainter painter(&tile);
    painter.setPen(QColor(162, 178, 196));
    painter.drawLine(0, 0, kSize - 1, kSize - 1);
    painter.setPen(QColor(190, 202, 216));
    painter.drawLine(0, kSize - 1, kSize - 1, 0);
    painter.setPen(QColor(168, 183, 200));
    painter.drawPoint(kSize / 2, 2);
    painter.drawPoint(kSize / 2, kSize - 3);
    return tile;
}

void TiledBackground::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintTiles(painter, event->region());
}

void TiledBackground::paintTiles(QPainter& painter, const QRegion& exposed) const
{
    for (const QRect& area : exposed) {
        const QRect part = area.intersected(rect());
        if (part.isEmpty())
            continue;
        if (m_tile.isNull()) {
            painter.fillRect(part, palette().window());
            continue;
        }
        // Tiles lie from the top-left corner in whole tile steps, so a part
        // starts inside the tile that covers its own top-left corner.
        const QPoint phase(part.x() % m_tile.width(), part.y() % m_tile.height());
        painter.drawTiledPixmap(part, m_tile, phase);
    }
}

} // namespace pager
