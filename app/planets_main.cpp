// The game's entry point: a window for players, or a headless run for tests.
int main() { return 0; }
