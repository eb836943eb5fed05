#pragma once
// The cloud server's store in PostgreSQL, shared by any number of servers. The tree is one row
// a node, as in the local cloud: its path (the keys joined by the byte 0x01, so a node's
// subtree is one range of the primary key), its parent's path, its key and its value (a kind
// in the order of values, then the number or the text), all compared byte by byte (COLLATE
// "C"). The index (parent, kind, num, txt, key) puts a node's children in the order of values,
// so a leaderboard's top five is one backward scan of it that stops after five rows.
//
// Writes from several servers at once: each takes advisory locks in one order, from the root
// down (shared on every node above, exclusive on the node written; a delete takes its top
// node whole, since it may remove the objects it leaves empty), inside one transaction, so a
// write never meets another below or above it half done. A score is one call of a function
// on the server: one round trip. Objects are rows of their own; accounts, sessions and names
// are tables beside them.
#include <memory>
#include <string>

#include "server/CloudStore.h"

namespace spades {

// `uri` is a libpq connection string ("postgresql://user@host:port/db").
std::unique_ptr<CloudStore> OpenPostgresStore(const std::string& uri, int connections,
                                              std::string& problem);
// Creates the schema when missing (several servers starting at once create it once).
bool CreatePostgresSchema(const std::string& uri, std::string& problem);
// The plan PostgreSQL makes for the top-five query of a board (tests: it walks the index).
std::string ExplainTopFive(const std::string& uri, const std::string& board, std::string& problem);

}  // namespace spades
