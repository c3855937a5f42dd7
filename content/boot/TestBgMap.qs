// The boot script: the login background panel, the first script the client runs after start.
class TestBgMap
{
    public void OnPanelCreate()
    {
        trace "TestBgMap shown";
    }
}
