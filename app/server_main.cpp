// The stand-in server's entry point.
int main() { return 0; }
