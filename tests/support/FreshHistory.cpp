#include "FreshHistory.h"

#include "common/HistoryLists.h"

TFreshHistory::TFreshHistory() { HistoryLists().Clear(); }

TFreshHistory::~TFreshHistory() { HistoryLists().Clear(); }
