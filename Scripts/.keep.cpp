// Keeps the game library non-empty until its sources land.
