// The boot script: the login background panel, the first script the client runs after start.
class TestBgMap
{
    public object dsb;
    public object gameObject;
    public object sprites;
    public object labels;
    public object texs;
    public object grids;
    public object gameObjects;

    public void OnPanelCreate()
    {
        trace "TestBgMap shown";
    }
}
