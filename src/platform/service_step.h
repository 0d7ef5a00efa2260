// The services' part of every frame, before the game's own: reachability and app state from the
// world and the device, then the service clock with the reports that fall due.
#pragma once

namespace rs {

// Returns false while a full-screen ad covers the game (its frame then stands still).
bool stepServices(double realSeconds);
// A new run: clients not started, the clock at 0, no pending reports. The world stays.
void resetServiceClients();

}  // namespace rs
