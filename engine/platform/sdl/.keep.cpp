// Keeps the windowed-backend library non-empty until its sources land.
