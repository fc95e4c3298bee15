/*
 * Answers the world queries by index straight from the landscape's inner parts: a caller asks for
 * the part count, then for a part's tree and object counts, then fetches shapes with indices below
 * those counts.
 */
#include "world/inner_part_objects.h"

#include "world/land_part.h"
#include "world/landscape.h"

int CInnerPartObjects::QueryPartCount() const {
    return static_cast<int>(landscape_.InnerPartCount());
}

int CInnerPartObjects::QueryTreeCount(int part) const {
    // The sign is tested before the cast, since -1 would turn into 4294967295; a negative or
    // unknown part counts as empty.
    const CLandPart* p = part >= 0 ? landscape_.InnerPart(static_cast<uint32_t>(part)) : nullptr;
    return p != nullptr ? static_cast<int>(p->treeCount) : 0;
}

IQueryShape* CInnerPartObjects::QueryTree(int part, int index) {
    CLandPart* p = part >= 0 ? landscape_.InnerPart(static_cast<uint32_t>(part)) : nullptr;
    if (p == nullptr || index < 0 || static_cast<uint32_t>(index) >= p->treeCount) return nullptr;
    // The pointer is borrowed: the part keeps ownership, and releasing its trees ends it.
    return p->trees[static_cast<size_t>(index)].get();
}

int CInnerPartObjects::QueryObjectCount(int part) const {
    const CLandPart* p = part >= 0 ? landscape_.InnerPart(static_cast<uint32_t>(part)) : nullptr;
    return p != nullptr ? static_cast<int>(p->staticCount) : 0;
}

IQueryShape* CInnerPartObjects::QueryObject(int part, int index) {
    CLandPart* p = part >= 0 ? landscape_.InnerPart(static_cast<uint32_t>(part)) : nullptr;
    if (p == nullptr || index < 0 || static_cast<uint32_t>(index) >= p->staticCount) return nullptr;
    return p->staticObjects[static_cast<size_t>(index)].get();
}
