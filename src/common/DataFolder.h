#pragma once

// Making a data folder: Data/ with the two empty databases and EventTree/, under the data root.
// `quillon init` and the first start with --user-data both come here, so a folder is made the
// same way whoever makes it.
class CDataFolder
{
public:
    // Makes the databases and EventTree/ under CDataPaths::Root(). Never overwrites: when either
    // database exists it says so and makes nothing. Failures are shown through CPrompter.
    static bool Init();
    // Makes the data folder on first use: Init() when it holds neither database, nothing at all
    // otherwise, so a folder in use is never touched.
    static bool InitIfNew();
};
