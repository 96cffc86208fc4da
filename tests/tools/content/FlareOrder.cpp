/*
 * Judges one frame's drawing order from two records: the queues the renderer writes into this
 * object, and the quads and prints of the active screen recorder. Both are emptied and the pass
 * count noted before the frame is drawn; the queries then read what the frame left behind without
 * changing it.
 */
#include "tests/tools/content/FlareOrder.h"

#include "scene/GsScreenRecorder.h"

#include <cctype>
#include <set>

namespace
{

std::string withSortOrder(const std::string& what, uint32_t sortOrder)
{
    return what + " (sort order " + std::to_string(sortOrder) + ")";
}

} // namespace

FlareOrder::FlareOrder()
{
    RcRenderer::instance()->setQueueRecord(&m_queues);
}

FlareOrder::~FlareOrder()
{
    // The renderer was given the address of m_queues, which dies with this object, so the pointer
    // is taken back here.
    RcRenderer::instance()->setQueueRecord(nullptr);
}

void FlareOrder::beginFrame()
{
    m_queues.clear();
    // A baseline for flaresDrawn(): if 7 is noted here and the count is 8 afterwards, the pass ran
    // in this frame.
    m_passesBefore = RcRenderer::instance()->lensFlarePasses();
    if (GsScreenRecorder* recorder = GsScreenRecorder::active())
        recorder->clear();
}

std::vector<std::string> FlareOrder::misplaced() const
{
    std::vector<std::string> lines;
    for (const RcRenderer::DrawnQueue& queue : m_queues)
        if (queue.sceneDraws > 0 && queue.afterFlares)
            lines.push_back(withSortOrder("\"" + queue.shader + "\"", queue.sortOrder) +
                            " draws in the 3-D scene after the lens flares, which show through it");
    // The pass runs just before the first shader of sort order kLensFlareSortOrder or more.
    const GsScreenRecorder* recorder = GsScreenRecorder::active();
    if (!recorder)
        return lines;
    // The set folds repeats into one line: forty quads with the same owner, shader and sort order
    // are reported once.
    std::set<std::string> under;
    for (const GsScreenRecorder::Quad& quad : recorder->quads())
        if (quad.sort < RcRenderer::kLensFlareSortOrder)
            under.insert(withSortOrder("\"" + quad.owner + "\" drawn with \"" + quad.shader + "\"",
                                       quad.sort));
    for (const GsScreenRecorder::Print& print : recorder->prints())
        if (print.sort < RcRenderer::kLensFlareSortOrder && !print.glyphs.empty())
            under.insert(withSortOrder("the text \"" + print.text + "\"", print.sort));
    for (const std::string& what : under)
        lines.push_back(what + " draws on the screen before the lens flares, which lie over it");
    return lines;
}

bool FlareOrder::flaresDrawn() const
{
    const RcRenderer* renderer = RcRenderer::instance();
    return renderer->flareCount() > 0 && renderer->lensFlarePasses() > m_passesBefore;
}

bool FlareOrder::drew(const std::string& part) const
{
    // The shader manager keeps names in lower case.
    const auto lowerCase = [](std::string text)
    {
        // std::tolower is undefined for negative values other than EOF, hence the step through
        // unsigned char.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lowerCase(part);
    for (const RcRenderer::DrawnQueue& queue : m_queues)
        if (lowerCase(queue.shader).find(wanted) != std::string::npos)
            return true;
    return false;
}
