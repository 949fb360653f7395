#include "OrvikEngine/ClassificationCache.h"

#include <atomic>

namespace orvik
{
namespace
{

std::atomic<std::uint64_t> nextOwner{1};

} // namespace

std::uint64_t ClassificationCache::newOwner() noexcept
{
    return nextOwner.fetch_add(1, std::memory_order_relaxed);
}

ClassificationCache &ClassificationCache::forThisThread()
{
    thread_local ClassificationCache cache;
    return cache;
}

} // namespace orvik
