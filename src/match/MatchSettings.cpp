/*
 * Reads the nil bonus, passing the field's default of 200 and limits 0 to 10000.
 */
#include "match/MatchSettings.h"

namespace spades {

MatchSettings MatchSettings::Read(const Settings& settings) {
    MatchSettings s;
    s.nilBonus = settings.Integer("nilBonus", s.nilBonus, 0, 10000);
    return s;
}

}  // namespace spades
