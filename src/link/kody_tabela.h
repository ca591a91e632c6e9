#pragma once

#include <QList>
#include <cstdint>

// Every result code of the link's table, in its order: what a list of every code (the man page's) walks.
QList<int32_t> KodyWynikow();
