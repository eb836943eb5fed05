#pragma once
// Who may read and write what on the cloud server. Every request but sign-in carries a token:
// the operator token (from the server's settings, never from the code), or a session's, which
// names one account key (or none: an anonymous session).
//
//   read     with any session: the leaderboards ("NoelLeaderBoard", "PlayerData <dd-MM-yyyy>")
//            and the operators' values; an account's own "PlayerSave" and "PlayerID" entries.
//            The operator token reads everything.
//   write    an account: its own "PlayerSave" entry (one text), its own "PlayerID" entry (a
//            player name no other account holds, which it then holds; a player identifier
//            "ID" and nine digits only by the account of that key), its own row of a
//            leaderboard (under the name it holds; a whole number of 32 bits).
//            The operator token: the operators' values, each checked for its place
//            (online/RemoteValues.h), and the removal of a leaderboard row.
//   objects  an account: its own object "<account key>.json".
//
// Anything else is refused: 401 without a session, 403 when the session may not, 400 for a
// value of the wrong form.
#include <string>
#include <string_view>

#include "platform/services/CloudDatabase.h"

namespace spades {

struct Caller {
    enum class Kind { Nobody, Anonymous, Player, Operator };
    Kind kind = Kind::Nobody;
    std::string account;  // a player's account key
    std::string name;     // the player name the account holds, "" for none
};

struct Verdict {
    int status = 200;   // anything else refuses the request
    std::string why;    // for the refusal
    std::string claim;  // a "PlayerID" write: the name the account takes first
    bool Allowed() const { return status == 200; }
};

Verdict MayRead(const Caller& caller, const CloudPath& path);
// `value` in tree form; nullptr for a delete.
Verdict MayWrite(const Caller& caller, const CloudPath& path, const Json* value);
Verdict MayUseObject(const Caller& caller, std::string_view name);

}  // namespace spades
