#include "sys/gpu/GpuRasteriser.h"

#include <algorithm>
#include <cstddef>

// Batches and the threads' jobs: a full batch handed to the threads to draw tile by tile while
// the next is gathered, or, when the vertices stay in place, the gathered triangles set up by
// the threads part by part while the batch set up before is drawn.
namespace sys
{

// Hands a full batch to the workers and gathers the next triangles in the other one. Batches
// are kept small enough for their set-up to stay in the cache while the tiles are walked; so
// without workers, the caller draws a full batch at once rather than after setting up the next.
void GpuRasteriser::startBatch()
{
    finishBatch();
    Batch& batch = m_batches[m_filling];
    settleLevels(batch.parts[0]);
    m_job = {this, nullptr, 0, &batch};
    resetTileClaims();
    if (!m_workers.sharing())
    {
        m_workers.run(m_tileCount, &GpuRasteriser::jobTask, &m_job);
        emptyBatch(batch);
        return;
    }
    m_workers.start(m_tileCount, &GpuRasteriser::jobTask, &m_job);
    m_drawing = true;
    m_filling ^= 1;
}

// Waits for the batch the workers are drawing (joining in), so that every tile's triangles
// are drawn in submission order.
void GpuRasteriser::finishBatch()
{
    if (!m_drawing)
        return;
    m_workers.wait();
    m_drawing = false;
    emptyBatch(m_batches[m_filling ^ 1]);
}

// One job sets up the gathered triangles (a part per task, all parts independent) and draws
// the tiles of the batch the job before set up; the caller meanwhile gathers the next batch.
// Each tile's triangles are still drawn in submission order: batch after batch, part after
// part, and in each part in order.
void GpuRasteriser::launchSetUp()
{
    finishJob();
    Batch& batch = m_batches[m_filling];
    const uint32_t parts =
        static_cast<uint32_t>((batch.triangleCount() + kPartTriangles - 1) / kPartTriangles);
    batch.partCount = parts;
    m_job = {this, &batch, parts, m_ready};
    resetTileClaims();
    m_workers.start(parts + (m_ready ? m_tileCount : 0), &GpuRasteriser::jobTask, &m_job);
    m_jobInFlight = true;
    m_ready = nullptr;
    m_filling ^= 1;
}

void GpuRasteriser::finishJob()
{
    if (!m_jobInFlight)
        return;
    m_workers.wait();
    m_jobInFlight = false;
    if (m_job.drawn)
        emptyBatch(*m_job.drawn);
    m_job.setUp->input.clear();
    m_job.setUp->run = {};
    m_ready = m_job.setUp;
}

void GpuRasteriser::setUpPart(Batch& batch, uint32_t index) const
{
    static_assert(kBatchTriangles <= kPartTriangles * kParts &&
                      kSharedBatchTriangles <= kPartTriangles * kParts,
                  "a full batch fits its parts");
    Part& part = batch.parts[index];
    const size_t begin = index * kPartTriangles;
    const size_t end = std::min(batch.triangleCount(), begin + kPartTriangles);
    if (const Run& run = batch.run; run.source)
    {
        const uint32_t n = static_cast<uint32_t>(end - begin);
        part.vertices.resize(static_cast<size_t>(n) * 3);
        run.source(run.context, (run.first + static_cast<uint32_t>(begin)) * 3, n * 3,
                   part.vertices.data());
        for (uint32_t i = 0; i < n; ++i)
            setUpTriangle(part.vertices[3 * i], part.vertices[3 * i + 1], part.vertices[3 * i + 2],
                          part);
    }
    else
        for (size_t i = begin; i < end; ++i)
        {
            const Corners& c = batch.input[i];
            setUpTriangle(*c.v[0], *c.v[1], *c.v[2], part);
        }
    settleLevels(part);
}

void GpuRasteriser::jobTask(void* context, uint32_t task)
{
    const Job& job = *static_cast<const Job*>(context);
    GpuRasteriser& r = *job.owner;
    if (task < job.setUpTasks)
    {
        if (const uint32_t part = r.claimShared(&r.m_homeNext[r.m_homes], job.setUpTasks);
            part < job.setUpTasks)
            r.setUpPart(*job.setUp, part);
    }
    else if (const uint32_t tile = r.claimShared(&r.m_homeNext[0], r.m_tileCount);
             tile < r.m_tileCount)
        r.drawTile(*job.drawn, tile);
}

void GpuRasteriser::emptyBatch(Batch& batch)
{
    for (uint32_t p = 0; p < batch.partCount; ++p)
    {
        Part& part = batch.parts[p];
        part.triangles.clear();
        part.edgeBounds.clear();
        part.area = 0;
        part.unsettled = -1;
    }
    batch.partCount = 1;
}

} // namespace sys
