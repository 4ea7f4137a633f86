/*
 * Applies the fault options one answer or write at a time: drops draws from the seeded generator
 * and spoil flips the check byte. The silence and power-cut checks each fire at most once per
 * process, which silencesDone_ and powerCutCount_ record.
 */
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

bool FaultPlan::silencesAfterWrites(const QString& unit, int writes)
{
    const auto it = options_.updateSilence.constFind(unit);
    if (it == options_.updateSilence.cend() || writes < it.value() || silencesDone_.contains(unit))
        return false;
    silencesDone_.insert(unit);
    silenced_.insert(unit);
    return true;
}

bool FaultPlan::cutsPowerAfterWrite(UnitKind kind)
{
    if (options_.powerCutKind != kind || powerCutCount_ >= options_.powerCutWrites)
        return false;
    // With powerCutWrites 4, this is true on the fourth write only; after that the count stays at
    // 4 and the first test returns false.
    return ++powerCutCount_ == options_.powerCutWrites;
}

} // namespace lumetra::sim
