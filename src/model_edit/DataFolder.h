#pragma once

#include <functional>

// Making a data folder: Data/ with the two empty databases and EventTree/, under the data root.
// `quillon init`, `quillon demo` and the first start with --user-data all come here, so a folder
// is made the same way whoever makes it.
class CDataFolder
{
public:
    // Makes the databases and EventTree/ under CDataPaths::Root() (on a server: see InitServer).
    // Never overwrites: when either database exists it says so and makes nothing. Both databases
    // are built in a hidden folder beside Data/ and moved into place only once complete, so a
    // process stopped on the way leaves no half-made data folder. fill, when given, runs first with
    // CDataPaths pointing at the hidden folder, to write into the new databases; false abandons
    // them. Failures are shown through CPrompter.
    static bool Init(const std::function<bool()>& fill = {});
    // Makes the data folder on first use: Init() when it holds neither database, nothing at all
    // otherwise, so a folder in use is never touched.
    static bool InitIfNew();

private:
    // With a database server chosen (CDataPaths::DatabaseServer()): the tables of both stores
    // in its database, which must hold none, in one transaction; EventTree/ in the data folder.
    // fill, when given, runs once the tables are made.
    static bool InitServer(const std::function<bool()>& fill);
};
