// The trees and static objects of the landscape's inner land parts, as the world queries walk them:
// the parts in inner-list order, in each the trees and then the static objects in list order. Owned
// by CLandscape, which registers it as its static query source; it reads the parts live, so it
// always sees the parts streamed in at the time of the query.
#pragma once

#include "world/world_queries.h"

class CLandscape;

class CInnerPartObjects final : public IStaticQuerySource {
public:
    explicit CInnerPartObjects(CLandscape& landscape) : landscape_(landscape) {}
    int QueryPartCount() const override;
    int QueryTreeCount(int part) const override;
    IQueryShape* QueryTree(int part, int index) override;
    int QueryObjectCount(int part) const override;
    IQueryShape* QueryObject(int part, int index) override;

private:
    CLandscape& landscape_;
};
