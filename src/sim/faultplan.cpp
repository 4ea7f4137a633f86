#include "faultplan.h"

namespace lumetra::sim {

bool FaultPlan::drops()
{
    if (options_.dropProbability <= 0)
        return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.dropProbability;
}

QByteArray FaultPlan::spoil(QByteArray answer) const
{
    if (options_.corruptCheck && answer.size() > 1)
        answer[answer.size() - 1] = static_cast<char>(answer.back() ^ 0x5A);
    return answer;
}

} // namespace lumetra::sim
