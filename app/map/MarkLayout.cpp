// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkLayout.h"

#include <QLineF>

#include <array>
#include <cmath>
#include <unordered_map>

// Finds the mark a pointer means and finds room for the labels. pickMark searches the drawn marks
// from the top down. placeLabels tries four positions per label against two RectGrids, one filled
// with the obstacles beforehand and one growing with each label placed, so earlier requests take
// precedence.
std::optional<int> pickMark(const std::vector<DrawnMark> &marks, const QPointF &pointer,
                            double slack)
{
    std::optional<int> nearest;
    double nearestGap = slack;
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        const double distance = QLineF(mark->at, pointer).length();
        // A mark containing the pointer ends the search, even when a higher mark was already noted
        // as near.
        if (distance <= mark->radius)
            return mark->place;
        const double gap = distance - mark->radius;
        // Walking from the top down, an equal gap further down does not win.
        if (nearest ? gap < nearestGap : gap <= slack) {
            nearestGap = gap;
            nearest = mark->place;
        }
    }
    return nearest;
}

namespace {

// Rectangles bucketed by the squares of a coarse grid they touch, so a label
// is checked only against its neighbours.
class RectGrid
{
public:
    static constexpr double Cell = 64;

    bool overlapsAny(const QRectF &rect) const
    {
        bool hit = false;
        forCells(rect, [&](qint64 key) {
            const auto found = m_cells.find(key);
            if (found == m_cells.end())
                return;
            // Squares only narrow the search and intersects decides, so two squares sharing a key
            // would cost extra checks but not change the answer. Rectangles that merely touch at
            // an edge do not count as overlapping.
            for (const QRectF &other : found->second)
                if (other.intersects(rect))
                    hit = true;
        });
        return hit;
    }
    void add(const QRectF &rect)
    {
        // The rectangle is stored under every square it touches, so two overlapping rectangles
        // have at least one square in common. One spanning x from 50 to 130 is in columns 0, 1 and
        // 2.
        forCells(rect, [&](qint64 key) { m_cells[key].push_back(rect); });
    }

private:
    template <typename Visit> static void forCells(const QRectF &rect, Visit visit)
    {
        const auto left = static_cast<qint64>(std::floor(rect.left() / Cell));
        const auto right = static_cast<qint64>(std::floor(rect.right() / Cell));
        const auto top = static_cast<qint64>(std::floor(rect.top() / Cell));
        const auto bottom = static_cast<qint64>(std::floor(rect.bottom() / Cell));
        for (qint64 y = top; y <= bottom; ++y)
            for (qint64 x = left; x <= right; ++x)
                visit(y * 1000003 + x);
    }

    std::unordered_map<qint64, std::vector<QRectF>> m_cells;
};

} // namespace

std::vector<std::optional<QRectF>> placeLabels(const std::vector<LabelRequest> &requests,
                                               const QRectF &viewport,
                                               const std::vector<QRectF> &obstacles)
{
    RectGrid marks;
    for (const QRectF &obstacle : obstacles)
        marks.add(obstacle);
    RectGrid labels;
    std::vector<std::optional<QRectF>> placed;
    placed.reserve(requests.size());
    for (const LabelRequest &request : requests) {
        // Two pixels keep the label clear of its own mark, which may be among the obstacles.
        const double gap = request.markRadius + 2;
        const double w = request.size.width();
        const double h = request.size.height();
        const QPointF &a = request.anchor;
        // For an anchor at (100, 100), radius 6 and a 50 by 12 label the top left corners are
        // (108, 94), (42, 94), (75, 80) and (75, 108).
        const std::array<QRectF, 4> candidates{
            QRectF(a.x() + gap, a.y() - h / 2, w, h), QRectF(a.x() - gap - w, a.y() - h / 2, w, h),
            QRectF(a.x() - w / 2, a.y() - gap - h, w, h), QRectF(a.x() - w / 2, a.y() + gap, w, h)};
        std::optional<QRectF> chosen;
        for (const QRectF &candidate : candidates) {
            if (viewport.contains(candidate) && !labels.overlapsAny(candidate) &&
                !marks.overlapsAny(candidate)) {
                chosen = candidate;
                break;
            }
        }
        if (chosen)
            labels.add(*chosen);
        // An entry is added even when no position fits, so results keep the index of their
        // request.
        placed.push_back(chosen);
    }
    return placed;
}
