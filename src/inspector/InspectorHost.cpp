/*
 * Keeps one process-wide list of worksheet and host pairs. StartHosting adds the caller's pair,
 * StopHosting removes every pair of the caller, and Of searches the list in order for a worksheet.
 */
#include "inspector/InspectorHost.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<const MainWindowModel*, InspectorHost*>>& Hosts()
{
    static std::vector<std::pair<const MainWindowModel*, InspectorHost*>> hosts;
    return hosts;
}

}  // namespace

InspectorHost* InspectorHost::Of(const MainWindowModel* worksheet)
{
    if (!worksheet) return nullptr;
    for (const auto& [shown, host] : Hosts())
        if (shown == worksheet) return host;
    return nullptr;
}

InspectorHost::~InspectorHost()
{
    StopHosting();
}

void InspectorHost::StartHosting(const MainWindowModel& worksheet)
{
    // Dropping the host's old pairs first leaves it hosting one worksheet at a time.
    StopHosting();
    Hosts().emplace_back(&worksheet, this);
}

void InspectorHost::StopHosting()
{
    auto& hosts = Hosts();
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(), [this](const auto& entry) { return entry.second == this; }),
                hosts.end());
}
