// Keeps the fake-server library non-empty before any endpoint exists.
namespace kvfake_placeholder { int unused = 0; }
