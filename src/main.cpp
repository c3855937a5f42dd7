// The client's entry.
int main() { return 0; }
