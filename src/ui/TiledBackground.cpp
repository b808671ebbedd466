#include "ui/TiledBackground.h"

#include <QColor>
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

void TiledBackground::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (m_tile.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Tiles from the top-left corner: columns 0 to width / tile width and rows
    // 0 to height / tile height, so the last partial column and row are drawn too.
    const int tileWidth = m_tile.width();
    const int tileHeight = m_tile.height();
    const int lastColumn = width() / tileWidth;
    const int lastRow = height() / tileHeight;
    for (int row = 0; row <= lastRow; ++row)
        for (int column = 0; column <= lastColumn; ++column)
            painter.drawPixmap(column * tileWidth, row * tileHeight, m_tile);
}

} // namespace pager
