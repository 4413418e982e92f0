// Bridge state shared between the toolkit's bridge files (not part of QZUtils's interface).
#pragma once

void qzResetBridgeState();   // empties the pending slot and drops the delivery timer (tests)
bool qzHasPendingTarget();   // an object is waiting for a host answer
void qzResetServiceState();  // interstitial counter, play-button flag, cached store name (tests)
// Refuses (and ends the director) when QZUtils::start() has not run; logs for `function`.
bool qzRefusedBeforeStart(const char* function);
void qzResetAdsState();  // interstitial counter and play-button flag (tests)
