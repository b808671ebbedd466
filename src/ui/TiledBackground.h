#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>

class QPainter;

namespace pager {

// The page-tab background: a small picture repeated from the top-left corner
// over the whole widget, drawn only where a paint event exposes it. It takes
// the keyboard focus, so that moving the focus here makes an editor that is
// being typed in commit its value.
class TiledBackground : public QWidget {
public:
    explicit TiledBackground(QWidget* parent = nullptr);

    const QPixmap& tile() const { return m_tile; }
    void setTile(const QPixmap& tile);

    // The built-in tile: a soft blue-grey weave drawn in code.
    static QPixmap defaultTile();

    // Draws the tiles that cover `exposed` (in this widget's coordinates) and
    // nothing outside it: a partial repaint costs only its own area.
    void paintTiles(QPainter& painter, const QRegion& exposed) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_tile;
};

} // namespace pager
