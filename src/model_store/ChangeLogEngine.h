#pragma once

// Which engine a change-log statement is written for: a data folder's file or a server.
enum class CChangeLogEngine
{
    File,
    Server
};
