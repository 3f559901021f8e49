// The game library. Every component of the game registers itself from its own source file; this
// file only keeps the library non-empty while the subsystem folders fill up.
